#pragma once
// A host name as the console shows it: a text that can neither move the
// cursor nor change the terminal, and that hides nothing of the name.
#include <string>
#include <string_view>

namespace kestrix {

// The console cells for host text (a file name, a path): printable ASCII as it
// is; a UTF-8 character that code page 437 has as its code; any other
// character as "?"; a control byte, or a byte that is no part of valid
// UTF-8, written out as \xHH.
std::string ShownHostText(std::string_view host);

}  // namespace kestrix
