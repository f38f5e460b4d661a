#pragma once

// The mail view moved to WebView/WebView.h; this name stays for the code that
// still includes it.
#include "WebView/WebView.h"
