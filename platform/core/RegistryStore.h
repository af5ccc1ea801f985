// Where the registry's two hives live: files under the configuration folder,
// or memory only (tests, or PELMARET_REGISTRY=memory in the environment).
// HKEY_LOCAL_MACHINE also answers values the system supplies: "ACP" under
// the two code-page keys (the configured ANSI code page) and "InstallDir"
// under the editor's key (the installation folder). HKEY_CURRENT_USER
// supplies "Personal", the user's documents folder, under the key
// "Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/RegistryHive.h"
#include "win/registry.h"

namespace pel {

enum RegistryHiveIndex { kHiveCurrentUser = 0, kHiveLocalMachine = 1, kHiveCount = 2 };

// The hive behind a predefined root key, or -1.
int HiveOfRoot(HKEY root);

// Runs f on the hive, fresh from its file, under the store's lock.
void ReadHive(int hive, const std::function<void(const RegistryHive&)>& f);
// Runs f on the hive under the store's lock and, across processes, the
// hive's lock file; when f returns true the hive is written back
// atomically. ERROR_SUCCESS, or the error of a failed write (the hive then
// keeps what it held before).
LONG ModifyHive(int hive, const std::function<bool(RegistryHive&)>& f);

// A value the system supplies, or false.
bool SuppliedValue(int hive, const std::string& path, const std::string& name, RegistryValue* out);
// A key that exists because the system supplies values under it (or under
// a key below it).
bool IsSuppliedKey(int hive, const std::string& path);

// A hive file that cannot be read is not used and is set aside at once as
// "<file>.damaged" (or by the next write when it cannot be moved then). This
// reads both hive files now and answers where the damaged ones found since
// the last call were kept, each once.
std::vector<std::string> TakeDamagedSettingsFiles();

// ---- configuration and test hooks ------------------------------------------

// Empty hives in memory; nothing is read or written.
void UseMemoryRegistry();
// Hive files "user.reg" and "machine.reg" in the folder, created on the
// first write; what was loaded before is forgotten.
void UseRegistryFolder(const std::string& folder);
// The folder of the hive files, empty for the memory store.
std::string RegistryFolder();
// Puts a value into a hive (creating its key), as an installation would.
bool SeedRegistryValue(HKEY root, const char* path, const char* name, DWORD type, const void* data, DWORD size);
// A stored value as it is, without the rules of RegQueryValueExA.
bool PeekRegistryValue(HKEY root, const char* path, const char* name, DWORD* type, std::vector<BYTE>* data);
// The installation folder (UTF-8); by default the executable's folder.
void SetInstallationFolder(const std::string& folder);
std::string InstallationFolder();
// The user's documents folder (UTF-8): XDG_DOCUMENTS_DIR of user-dirs.dirs
// in the configuration folder ($XDG_CONFIG_HOME, default ~/.config), else
// ~/Documents. Read afresh on every call.
std::string DocumentsFolder();
// Told the name of each value RegSetValueExA has stored, in the order of the
// writes; an empty function stops it.
void SetRegistryWriteObserver(std::function<void(const std::string& name)> observer);
void NoteRegistryWrite(const std::string& name);
// Stands for a crash between writing a hive's temporary file and renaming it
// into place: the process ends there (used in a forked child by tests).
void SetRegistryCrashBeforeRename(bool crash);

}  // namespace pel
