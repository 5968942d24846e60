# Sanitizer options for every process a test starts: the test programs, and the tool, the shop
# and the client they start in turn, which inherit them from the environment. Sourced by
# scripts/test.sh with ALBUMIST_SANITIZE set to the build's sanitizer.
sanitizers_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
case "${ALBUMIST_SANITIZE:-}" in
  address)
    export ASAN_OPTIONS="detect_leaks=1"
    export LSAN_OPTIONS="suppressions=${sanitizers_dir}/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ;;
  thread)
    export TSAN_OPTIONS="suppressions=${sanitizers_dir}/tsan.supp:print_suppressions=0"
    ;;
esac
unset sanitizers_dir
