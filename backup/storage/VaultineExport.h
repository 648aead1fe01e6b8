#pragma once
// Marks the classes and functions that libvaultine.so exports; everything else linked
// into the library stays hidden (-fvisibility=hidden, --exclude-libs).
#define VAULTINE_API __attribute__((visibility("default")))
