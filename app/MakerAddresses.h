// The maker's web addresses: its home page (the help menu's web command and
// the About box) and the page where Pelmaret is installed from (the note of
// a mailed document).
#pragma once

inline constexpr const char* kMakerHomePage = "https://www.kestrovale.com/";
inline constexpr const char* kPelmaretInstallPage = "https://www.kestrovale.com/pelmaret/";
