#pragma once

#include <QString>

// The version block of a program file. The program's own block is made at
// build time from the project's version; FileVersionInformation fills the
// values for the running program's file and leaves them empty for any other
// file (which carries no block this program can read).
namespace VERSIONINFORMATION {

inline QString CompanyName;
inline QString FileDescription;
inline QString FileVersion;
inline QString InternalName;
inline QString LegalCopyright;
inline QString LegalTrademarks;
inline QString OriginalFilename;
inline QString ProductName;
inline QString ProductVersion;
inline QString Comments;
inline bool FileFlagDebug = false;
inline bool FileFlagPreRelease = false;
inline bool FileFlagPatched = false;
inline bool FileFlagPrivateBuild = false;
inline bool FileFlagInfoInferred = false;
inline bool FileFlagSpecialBuild = false;

// Clears every value, then reads the block of `fileName`.
void FileVersionInformation(const QString &fileName);

} // namespace VERSIONINFORMATION
