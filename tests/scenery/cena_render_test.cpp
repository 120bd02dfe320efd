// Builds the pieces of a small fixture chunk by hand and renders it offscreen into a PNG.
#include <gtest/gtest.h>
int main_placeholder;
