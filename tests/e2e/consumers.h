// Running the programs that read what kovi writes (LibreOffice, poppler's
// PDF tools, Python with python-docx) from the end-to-end tests: finding
// them, running one with a time limit, and reading what it says.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"

namespace kovi::e2e {

// The program's path when it is on PATH (or is given as a path that can be
// run).
inline std::optional<std::string> find_program(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    if (access(name.c_str(), X_OK) == 0) return name;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

// Runs the program in `dir` with standard input from /dev/null and its
// output in files of `io`. A run that takes longer than the limit is killed
// with everything it started (status -1).
inline Outcome run_program(const std::vector<std::string>& argv, const fs::path& dir,
                           const fs::path& io,
                           std::chrono::seconds limit = std::chrono::seconds(90)) {
  const fs::path out = io / "tool-out", err = io / "tool-err";
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    const int in_fd = open("/dev/null", O_RDONLY);
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in_fd < 0 || out_fd < 0 || err_fd < 0 || chdir(dir.c_str()) != 0) _exit(120);
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    std::vector<std::string> copies = argv;
    std::vector<char*> args;
    for (std::string& arg : copies) args.push_back(arg.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(121);
  }
  Outcome run;
  if (pid < 0) return run;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int wstatus = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) {
      run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
      break;
    }
    if (done < 0 || std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      run.status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.out = read_file(out);
  run.err = read_file(err);
  return run;
}

// Converts the files in one run of LibreOffice, headless, with a profile of
// its own in `io` (so that tests running side by side do not share one), to
// `format` ("pdf", "txt:Text (encoded):UTF8") in `outdir`.
inline Outcome libreoffice_convert(const std::string& soffice, const std::vector<fs::path>& files,
                                   const std::string& format, const fs::path& outdir,
                                   const fs::path& io) {
  std::vector<std::string> argv = {
      soffice,        "-env:UserInstallation=file://" + (io / "lo-profile").string(),
      "--headless",   "--norestore",
      "--convert-to", format,
      "--outdir",     outdir.string()};
  for (const fs::path& file : files) argv.push_back(file.string());
  return run_program(argv, io, io);
}

// A Python that can import python-docx (Debian's python3-docx serves the
// system's python3, which need not be the first on PATH).
inline std::optional<std::string> python_with_docx(const fs::path& io) {
  for (const std::string name : {"python3", "/usr/bin/python3"}) {
    const std::optional<std::string> python = find_program(name);
    if (python && run_program({*python, "-c", "import docx"}, io, io).status == 0) return python;
  }
  return std::nullopt;
}

// The words of a text in order: what stands between blanks, tabs and line
// ends; a bar is a word of its own (the caption's cells meet before it).
inline std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '|') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
      if (c == '|') words.emplace_back("|");
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

inline std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace kovi::e2e
