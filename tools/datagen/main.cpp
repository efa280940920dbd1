// datagen: writes the complete demo data set (archives, folders, images, sounds, fonts, stages,
// scripts) from the sources under tools/data and procedural art. Run by the build.
#include "datagen/Generator.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string source;
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--source")
            source = argv[i + 1];
        else if (flag == "--out")
            out = argv[i + 1];
    }
    if (out.empty()) {
        std::fputs("usage: datagen --source <tools/data> --out <folder beside the game>\n", stderr);
        return 2;
    }
    datagen::Generator generator(source, out);
    return generator.Run() ? 0 : 1;
}
