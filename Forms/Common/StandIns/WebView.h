#pragma once

// Forwards to WebView/WebView.h, the header of the mail view. Nothing in the tree
// includes this name any more.
#include "WebView/WebView.h"
