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
    # libvips, GLib, Pango and the codecs are not instrumented and hand work between their
    # threads with locks that wait on futexes directly, which ThreadSanitizer cannot see: every
    # hand-over would look like a race in the memcpy, malloc or strcmp they call. The option
    # ignores what such libraries do through those calls; everything our code touches, on any
    # thread, is still checked (sanitizers.own_race_still_fails), so no suppression file is needed.
    export TSAN_OPTIONS="ignore_noninstrumented_modules=1"
    ;;
esac
unset sanitizers_dir
