/*
 * The two scrambled caption texts, decoded at run time by DecodeCaption.
 */
#include "app/Captions.h"

const char kScrambledTitleCaption[] = "YkIXTZhK1Jn0XxpfXnzZmHlHsUNsnmiJC+4=";
const char kScrambledProductCaption[] = "QBF+EWMRZxFwEX8R3UpGEXQRcxGFTzlks0omc*5r1W*nXw==";
