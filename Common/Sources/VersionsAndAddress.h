// Dotted version texts read into numbers and compared with a minimum, and
// the host's "ip-address" value set from a file on the tool volume.
#pragma once

#include "ToolState.h"

// The address file, on the tool volume.
inline constexpr char kIPAddressFileName[] = "jorv_set_ip_address.txt";

// Reads "major.minor.patch" from the start of text. Each field is one or two
// decimal digits and ends at the first character that is no digit, or at the
// end of the text; a field that is not there is 0 ("10" gives 10.0.0, "10.6.8
// (x)" 10.6.8). A field of more digits keeps its first two. Nothing is read
// past the text's end.
//   text    the version text; null gives 0.0.0.
//   major, minor, patch  receive the three numbers.
void GetMajorMinorVersions(const char *text, i32 *major, i32 *minor, i32 *patch);

// 1 when the version in text is at least major.minor.patch, else 0.
i32 MatchMajorMinorVersions(const char *text, i32 major, i32 minor, i32 patch);

// Sets the host value "ip-address" from the first token of the address file
// (separated by blanks, tabs, "#" and line ends) after dropping its trailing
// characters that are no digits. A file of 5 bytes or fewer, a token of 5
// characters or fewer, and a token with no "." at its second, third or fourth
// character set nothing. A missing file is nothing to do.
void SetIPAddressFromFile();

// Kept for its callers; does nothing.
void GetBootP_IP(char *address, char *server);
