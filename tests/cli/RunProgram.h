// Runs a program to its end as a user's shell would, in a folder, with its
// standard input read from bytes and its output and errors kept. Linux only.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

struct RunResult {
  int exitCode = -1;  // -1: the program did not end by itself
  std::string out;
  std::string errors;
};

// arguments[0] is the program's path. environment: "NAME=value" entries put
// in place of the test's own of that name, or added.
inline RunResult runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                            const std::string& input = {}, const std::vector<std::string>& environment = {}) {
  const TempFolder streams;
  writeBytes(streams / "in", input);
  std::vector<std::string> variables = environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& given : environment) replaced |= given.starts_with(name);
    if (!replaced) variables.push_back(entry);
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, utf8(streams / "in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, utf8(streams / "out").c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, utf8(streams / "errors").c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t child = 0;
  // posix_spawnp: a program without a folder ("sh") is looked up on PATH.
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {-1, "", std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned)};
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(streams / "out").value_or(""),
          readBytes(streams / "errors").value_or("")};
}
