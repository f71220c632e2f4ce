# The linker: LLVM's lld, which the set-up installs and which links the
# large sanitizer programs of the tests in a third of the time GNU ld
# takes; GNU ld where it is missing.
include(CheckLinkerFlag)

check_linker_flag(CXX -fuse-ld=lld TQ_HAVE_LLD)
if(TQ_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()
