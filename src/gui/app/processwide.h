#pragma once
// What the client keeps for the whole process rather than for a session, and why it cannot be
// a session's. Everything a session owns lives in `ClientSession`; nothing else may become
// process-wide without a line here.
//
// * The class registry (src/core/model/persistent.cpp, `RegisterModelClasses`): the XML object
//   reader makes objects by class name from any thread; the classes are the program's, the same
//   for every session. Written once by main before any reader runs, guarded by a shared mutex.
// * The image library (src/core/imaging/imagecodec.cpp, `VIPS_INIT`) and its message hook
//   (src/core/imaging/imagemessages.cpp, `RouteImageLibraryMessages`): libvips starts once per
//   process and reports through one GLib log handler; the hook hands each message to the routine
//   that is running on that thread, under a mutex.
// * libcurl's global start (src/core/services/httpclient.cpp, `EnsureGlobalInit`): curl must be
//   started once per process before any transfer and is not safe to start from two threads at
//   once; the first transfer of any thread starts it, under a once flag.
// * The running job's stop token (src/core/foundation/backgroundworker.cpp, `CurrentStopToken`),
//   one per thread: an HTTP transfer far down a job ends on the job's stop without every layer
//   between passing the token on. Set and cleared by the worker around its job.
// * The image routine running on a thread (src/core/imaging/imagemessages.cpp, `threadScope`),
//   one per thread: libvips reports through the one process-wide handler above, which finds
//   the routine to blame by the thread it reports on.
// * fontconfig's application fonts (src/core/foundation/fonts.cpp, `InstallFont`): fonts fetched for
//   the designer join the process's font set, so text pictures can draw with them at once;
//   installs are serialised by a mutex.
// * The text pictures' Pango font map (src/core/designer/textimage.cpp): made once and made again
//   when the application font set grows; one map for all text pictures keeps them fast. Guarded
//   by a mutex.
// * The web engine's default profile (src/gui/web/movieplayer.cpp, the `albumist-file`
//   scheme handler; src/gui/web/ticketcookie.cpp, the shop's login cookie): the engine takes one
//   handler per scheme and profile, and every shop page and designer page shares the profile's
//   cookies, as the shop expects of one logged-in customer. Main thread only.
// * The URL scheme registration (src/gui/web/localfilescheme.cpp): must happen before the
//   application object exists.
// * High-DPI rounding (src/gui/main.cpp): a property of the application object.
