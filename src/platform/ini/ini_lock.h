// The advisory lock that keeps programs sharing one options file from reading it while another
// writes it, and from interleaving two read-modify-write saves.
#pragma once

#include <string>

// Held for the length of one load or one save. Locks the file at path (links followed) with an
// exclusive flock(), waiting for whoever holds it. A save renames a new file over the old one, so
// whoever waited on the old file locks again the one that now stands at path. Locks nothing when no
// file is there yet (a first save writes a whole new file anyway) or it cannot be opened at all (the
// read or the write then reports why).
class TIniFileLock {
public:
  explicit TIniFileLock(const std::string& path);
  ~TIniFileLock();
  TIniFileLock(const TIniFileLock&) = delete;
  TIniFileLock& operator=(const TIniFileLock&) = delete;

  bool Held() const { return fd_ >= 0; }

private:
  int fd_ = -1;
};
