// The compiled part of the settings parser (toml++), built into the programs instead of
// loaded with them. It is checked by the sanitizers no more than its shared library was.
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>
