#pragma once

#include <filesystem>
#include <string>

#include "runner/CommandLine.h"

// The native services of a run, as the command line names them.

// Empty when the options that name the services are good; else one line saying what is wrong,
// which never repeats a password.
std::string CheckServiceOptions(const CommandLine& options);

// Installs the cloud store (the Redis server of --cloud-url, else the folder of --cloud-dir,
// else the folder "cloud" in the data folder) and the local game services (the player of
// --player, else the login name). With a script, the cloud answers at the frame after each
// request, so that the script plays the same every time. The options must have passed
// CheckServiceOptions.
void InstallNativeServices(const CommandLine& options, const std::filesystem::path& dataDir);
