#pragma once
// The host side of the photo-print designer: its configuration, the print settings, a saved
// work for reopening, photo import, and the save of the prints locally and as a printing order
// into the cart. Made, used and destroyed on the main thread.
#include <memory>
#include <string>

#include "foundation/backgroundworker.h"
#include "designer/designerhost.h"
#include "model/printingorder.h"

namespace albumist {

class PhotoPrintSession : public DesignerHost {
 public:
  PhotoPrintSession(const AppContext& app, TMainData& mainData, TWorkInfo& work, DesignPorts ports);
  // A submission still running is stopped and its answer dropped.
  ~PhotoPrintSession() override;

  std::string LoadEditorConfig() const;
  bool GetPrintingGoods(std::string& xml) const;
  // The saved "book.xml" of a work, empty when there is none; false for a workid that is no
  // work id.
  bool LoadWorks(const std::string& workIdText, std::string& xml) const;

  void AddToCart(const std::string& ToCart);
  void SavePrinting(const std::string& toCard, const std::string& xmlBook, const std::string& CoverImage,
                    const std::string& cardXMLBook);
  // True while the printing order is being submitted.
  bool Submitting() const override { return submitter && !submitter->Finished(); }

 protected:
  void SaveBeforeClosing() override { AddToCart("0"); }

 private:
  struct Submission;
  bool SaveLoalGoods(const std::string& xml, const std::string& CoverImage, std::string& errorMsg);
  void AfterSubmit(const std::shared_ptr<Submission>& submission);
  bool CopyPhotoListToCard(const std::string& cartKey, const TPrintingOrder& pWork, const std::string& cardXML,
                           std::string& errorMsg);
  void Finish(const std::string& toCard, bool ok, const std::string& cartKey, const std::string& errorMsg);
  void TellMovieSaveEnded(bool ok);

  std::unique_ptr<BackgroundWorker> submitter;
};

}  // namespace albumist
