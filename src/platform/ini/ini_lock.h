// The advisory lock that keeps programs sharing one options file from reading it while another
// writes it, and from interleaving two read-modify-write saves.
#pragma once

#include <functional>
#include <string>

// Held for the length of one load or one save. Locks the file at path (links followed) with an
// exclusive flock(), waiting for whoever holds it at most waitSeconds, and not at all once giveUp
// says so: another program's lock never holds this one for long. A save renames a new file over the
// old one, so whoever waited on the old file locks again the one that now stands at path. Locks
// nothing when no file is there yet (a first save writes a whole new file anyway) or it cannot be
// opened at all (the read or the write then reports why).
// Once the lock is held (or the file system has none), what a rewrite in place killed before its end
// left behind is put back (see RestoreIniRewrite), which may throw.
class TIniFileLock {
public:
  explicit TIniFileLock(const std::string& path, double waitSeconds = 2,
                        const std::function<bool()>& giveUp = {});
  ~TIniFileLock();
  TIniFileLock(const TIniFileLock&) = delete;
  TIniFileLock& operator=(const TIniFileLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Another program held the file's lock for the whole wait, or the wait was given up.
  bool Busy() const { return busy_; }
  // Throws TPlatformError "Impossible de créer le fichier "<path>". Un autre programme le tient
  // verrouillé" when Busy(): for a save, which must not write meanwhile.
  void CheckFree() const;

private:
  std::string path_;
  int fd_ = -1;
  bool busy_ = false;
};
