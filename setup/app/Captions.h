// The two caption lines of the main dialog, stored scrambled (see DecodeCaption; make new ones
// with scramble-caption.py).
#pragma once

// The line above the product: what is about to be installed.
extern const char kScrambledTitleCaption[];
// The product line, which the dialog follows with the package version.
extern const char kScrambledProductCaption[];
