#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "runner/desktop/CommandLine.h"
#include "services/ICloudBackend.h"

// The native services of a desktop run, as the command line names them.

// Empty when the options that name the services are good; else one line saying what is wrong,
// which never repeats a password.
std::string CheckServiceOptions(const CommandLine& options);

// The cloud of the run: the Redis server of --cloud-url, else the folder of --cloud-dir, else
// the folder "cloud" in the data folder. The options must have passed CheckServiceOptions.
std::unique_ptr<ICloudBackend> MakeCloudBackend(const CommandLine& options,
                                                const std::filesystem::path& dataDir);
// Who signs in to the game services: the player of --player, else the login name.
std::string PlayerIdOf(const CommandLine& options);
