// Where the process may load DLLs from.
#pragma once

namespace tavrix {

// Only from the system folder, for every load from now on: a DLL dropped beside the
// executable (a Downloads folder, say) or in the working directory is never loaded, not even
// by the system's own libraries (the colour dialog's, the theme's, the image codecs').
// True when the system took the setting.
bool load_dlls_from_system_folder_only();

}  // namespace tavrix
