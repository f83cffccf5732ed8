// The desktop links Debian's libstb, which holds stb_image_write's code; the icon writer
// built for Node has it compiled in.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
