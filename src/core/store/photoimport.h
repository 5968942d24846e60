#pragma once
// The photo import of the designers: a reduced copy of each chosen photo in the work folder's
// scale folder, recorded in the window's four parallel lists; the list of arrivals handed to the
// designer; and turning a photo on the designer's request.
//
// The photos are reduced by several workers at once; their reports reach the main thread in the
// order of the chosen files, and only the main thread touches the lists.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/appcontext.h"
#include "foundation/backgroundworker.h"
#include "foundation/log.h"
#include "foundation/mainthread.h"
#include "foundation/messageports.h"
#include "imaging/imageheader.h"
#include "model/workmodel.h"
#include "store/workfiles.h"

namespace albumist {

inline constexpr const char* kImportDialogPrompt = "图片导入";
inline constexpr const char* kImportingPrompt = "正在导入图片中......";
inline constexpr const char* kImportFailedIntro = "以下图片未能导入：";

struct PhotoImportOptions {
  std::string workFolder;
  // The designer's display scale: names the scale folder, and is the factor when there is no box.
  double scale = 1.0;
  // The box the copies are reduced to; 0 x 0 means no box.
  int maxWidth = 0;
  int maxHeight = 0;
  // The work import: copies keep the photos' own file names instead of fresh ones.
  bool keepFileNames = false;
  // 0: one per processor core; never more than there are photos.
  int workerCount = 0;
  ImageLimits limits;
  DayLog log;
  // Quality signals, faces and salient region of each reduced copy (the capture time and size are
  // always kept). Off only to measure what the analysis costs.
  bool analyse = true;
  // The closing warning naming the photos that could not be imported; off for a caller that
  // tells the customer itself, in the words of its own flow.
  bool warnFailed = true;
};

struct PhotoImportPorts {
  // Where the reports run. Without a poster they run on the workers, one at a time.
  MainThreadPort mainThread;
  // The closing warning naming the photos that could not be imported.
  MessagePorts messages;
  std::function<void(int max, int position, const std::string& prompt)> setProgress;
  // After the last report (also after a cancel, and at once for no photos), with the chosen
  // files that could not be imported.
  std::function<void(const std::vector<std::string>& failed)> finished;
};

// The box of the work designer's imports: the document's edit size, the width halved for the
// album kind (a two-page spread edited as one area), truncated.
struct ImportBox {
  int width = 0;
  int height = 0;
  bool operator==(const ImportBox&) const = default;
};
ImportBox PhotoImportBoxOf(const TBook& book);

// The reduced copy's folder for a scale: work folder + scale text + "/".
std::string ScaleFolderOf(const std::string& workFolder, double scale);

// The reduced copy's file name: the photo's own name (`keepFileNames`) or `freshName` + its
// extension; a phone-format photo (HEIC, AVIF, WebP, TIFF, told by its content) becomes a JPEG,
// ".jpg" added, since neither the designer nor the shop takes those formats.
std::string ImportedCopyName(const std::string& photo, bool keepFileNames, const std::string& freshName);

// One import, running from the moment it is made. Made, cancelled and destroyed on the main
// thread of its port.
class PhotoImport {
 public:
  // `lists` (the window's) must outlive the import. A chosen file already in lists.localFiles,
  // or chosen twice, is imported once. A photo that cannot be read or reduced is not listed.
  // A phone-format photo also gets its full-size upright JPEG in "Default/" (where the copier
  // would otherwise put the original), and every listed photo its entry in lists.info.
  PhotoImport(PhotoImportOptions options, std::vector<std::string> chosen, PhotoLists& lists, PhotoImportPorts ports);
  // Cancels and waits for the workers; reports still on their way are dropped.
  ~PhotoImport();
  PhotoImport(const PhotoImport&) = delete;
  PhotoImport& operator=(const PhotoImport&) = delete;

  // The lists grow no more from now on; the workers stop after the photo in hand.
  void Cancel();
  // True once the finished report has run.
  bool Finished() const;
  // The chosen files that could not be imported, in chosen order.
  std::vector<std::string> FailedFiles() const;

 private:
  struct State;
  std::shared_ptr<State> state;
  std::vector<std::unique_ptr<BackgroundWorker>> workers;
};

// The whole import on the calling thread's behalf: the reports, the progress and the closing
// warning run on the calling thread, which waits for the end. For callers without an event loop
// (the work import, the tool). Returns the files that could not be imported.
std::vector<std::string> ImportPhotosAndWait(const PhotoImportOptions& options, const std::vector<std::string>& chosen,
                                             PhotoLists& lists, const MessagePorts& messages,
                                             const std::function<void(int, int, const std::string&)>& setProgress = {});

// The import dialog of a program: the import under the context's modal progress dialog (caption
// "图片导入"), whose cancel control cancels it; returns when the last report has run. Reports go
// to the context's main thread, the closing warning to its message ports. Returns the files that
// could not be imported.
std::vector<std::string> RunPhotoImportDialog(const AppContext& app, const PhotoImportOptions& options,
                                              const std::vector<std::string>& chosen, PhotoLists& lists);

// The arrivals for the designer: per chosen file found in the lists, the file name of its reduced
// copy and (for the work designer) its factor, else 0.
void BuildImagesList(const std::vector<std::string>& chosen, const PhotoLists& lists, bool withScale,
                     TImagesList& images);
// The list as the designer's callback argument, root element "ImagesList".
bool ImagesListXml(const TImagesList& images, std::string& xmlText, std::string& errorMsg);

// "RotateOneUserPhoto": a turned copy of the photo `root` in the sub-folder `rflipcmd` beside it.
// `root` comes from the designer: a path relative to the work folder, or an absolute one inside
// it; anything leading elsewhere, and a command that is no bare folder name, is refused.
bool RotateOneUserPhoto(const DayLog& log, const std::string& workFolder, const std::string& root,
                        const std::string& rflipcmd, const ImageLimits& limits, std::string& errorMsg);

}  // namespace albumist
