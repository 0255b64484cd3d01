// What a folder's security descriptor lets the user and everyone else do there, as the Windows file body
// (SafeFile.cpp) judges the folder of the settings file and the copy's folder. Windows only.
#pragma once

namespace vcl {

struct TFolderAccess {
  bool UserMayWrite = false;  // the user of this process may make files in it (the system's access check)
  // An account other than the user, SYSTEM, Administrators, TrustedInstaller and CREATOR OWNER may add,
  // write or delete files in it or change its access list (or owns it, which allows the latter).
  bool OthersMayWrite = true;
};

// securityDescriptor: a PSECURITY_DESCRIPTOR holding an owner, a group and a DACL (a missing DACL lets
// everyone do everything).
TFolderAccess FolderAccessOf(void* securityDescriptor);

}  // namespace vcl
