// Deletes a folder with everything in it. Symbolic links are removed as
// links, never followed, so nothing outside the folder is touched. A path
// that is itself a symbolic link is refused.
#pragma once

// True when the folder is gone; on failure as much as could be deleted is
// deleted and GetLastError tells the first error.
bool DeleteDirectory(const char* path);
