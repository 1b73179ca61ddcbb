// The lock of a case: one run at a time in a case folder. The lock is an
// advisory record lock (fcntl) on an empty lock file beside the case file,
// "." + the case file's name + ".lock" (".blcase.kvi.lock"): hidden, so that
// a listing of the folder shows the judge's files only, and named after the
// file it guards. The kernel frees the lock when the process ends, however
// it ends, so a lock is never stale: a lock file left by a run killed
// outright holds no lock, and the next run takes it.
//
// The other run is named by the system's lock table (F_GETLK gives the
// process that holds the lock), not by what the file holds, so the file
// stays empty and costs no room on a disk that is nearly full. A run
// removes the lock file at its end while it still holds the lock; a run
// that takes the lock makes sure the file it locked is still the one of
// that name, so two runs never both hold a lock on different files.
#pragma once

#include <sys/types.h>

#include <string>

namespace kovi {

class CaseLock {
 public:
  enum class State {
    held,      // this run holds the lock
    taken,     // another run holds it
    unusable,  // no lock can be had here (a folder that cannot be written,
               // a lock file that is no regular file): the run goes on
               // without one
  };

  // The lock of case_file in folder; nothing is opened yet.
  CaseLock(const std::string& folder, const std::string& case_file);
  // Releases the lock: the lock file is removed while it is still held.
  ~CaseLock();
  CaseLock(const CaseLock&) = delete;
  CaseLock& operator=(const CaseLock&) = delete;

  // Takes the lock without waiting. When another run holds it, holder (when
  // given) is set to that run's process id, or 0 when the system does not
  // say.
  State take(pid_t* holder);

  // The lock file's name (without the folder).
  const std::string& name() const { return name_; }

 private:
  // One attempt: the lock file opened and locked, and still the file of
  // that name. False when it must be tried again (the file went meanwhile).
  bool try_once(State* state, pid_t* holder);

  std::string path_;
  std::string name_;
  int fd_ = -1;
  bool removable_ = false;  // opened for writing: this run may remove it
};

}  // namespace kovi
