#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "runner/desktop/CommandLine.h"
#include "services/ICloudBackend.h"

// The native services of a desktop run, as the command line names them.

// The variable that may hold the cloud's address, password and all, when no option names a
// cloud: unlike the command line, the environment of a process is its user's alone.
inline constexpr const char* CloudUrlVariable = "PICQUIZ_CLOUD_URL";

// Checks the options that name the services and settles the cloud's address: from --cloud-url
// (which must not hold a password: every user of the machine can read a command line), from the
// file of --cloud-url-file, else from PICQUIZ_CLOUD_URL (which is then taken out of the
// environment, so that nothing the game starts inherits it). Empty when they are good; else one
// line saying what is wrong, which never repeats a password.
std::string ResolveServiceOptions(CommandLine& options);

// The cloud of the run: the Redis server of --cloud-url, else the folder of --cloud-dir, else
// the folder "cloud" in the data folder. The options must have passed ResolveServiceOptions.
std::unique_ptr<ICloudBackend> MakeCloudBackend(const CommandLine& options,
                                                const std::filesystem::path& dataDir);
// Who signs in to the game services: the player of --player, else the login name.
std::string PlayerIdOf(const CommandLine& options);
