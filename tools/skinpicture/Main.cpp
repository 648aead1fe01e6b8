/*
 * Hands the command line to skinpicture::run and exits with its answer.
 */
#include "tools/skinpicture/SkinPicture.h"

int main(int argc, char** argv) { return skinpicture::run(argc, argv); }
