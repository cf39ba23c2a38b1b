#pragma once

// Registers the program's two image bundles (images1 and images2). The
// bundles live in the static core library, whose unreferenced objects the
// linker would drop, so the program and any test that looks at an icon call
// this once; further calls do nothing.
void registerResources();
