// Writes a rule base for bench/compare.sh: a project with one system whose
// rules file holds RULES rules of about 250 bytes each, the rule index, and
// the same number of CLIPS defrules of similar size with a batch file that
// loads them and exits.
//
//   vs_make_base DIR RULES      DIR/bench.vrn .aux .lse .rul .siz, rules.clp, load.bat
//
// The paths inside the project and system files are relative: run `vorn
// check bench.vrn` in DIR.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "make_base.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: vs_make_base DIR RULES\n", stderr);
        return 2;
    }
    return vs_bench::WriteBase(argv[1], std::atol(argv[2]));
}
