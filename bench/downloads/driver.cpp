// bench_downloads_driver PROGRAM_FOLDER SCALE KEY...: fetches the template pictures KEY at the
// scale text SCALE into the program folder's template folder through the downloader, with the
// configuration of the program folder, and prints "tasks N done D failed F".
#include <iostream>
#include <string>
#include <vector>

#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "model/modelclasses.h"
#include "services/downloadrun.h"

namespace albumist {
namespace {

int Main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: bench_downloads_driver PROGRAM_FOLDER SCALE KEY...\n";
    return 2;
  }
  RegisterModelClasses();
  AppContext app(WithTrailingSlash(argv[1]));
  std::vector<TDownLoadTask> tasks;
  for (int i = 3; i < argc; ++i) tasks.push_back({kTemplateResource, argv[2], argv[i], ""});
  DownloadRun run(app, tasks);
  run.Execute();
  std::cout << "tasks " << tasks.size() << " done " << run.DoneCount() << " failed " << run.FailedCount() << "\n";
  return run.FailedCount() == 0 ? 0 : 1;
}

}  // namespace
}  // namespace albumist

int main(int argc, char** argv) { return albumist::Main(argc, argv); }
