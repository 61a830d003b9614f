#pragma once

// The number of character-set converters (iconv_open) the program has opened so far in this process. The
// test program puts its own iconv_open in front of the C library's to count them; the conversions are the
// library's own.
int ConvertersOpened();
