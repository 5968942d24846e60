#pragma once
// The shop's cart page as the customer reads it, for the tests that watch it follow an upload.
#include <string>

class QWebEngineView;

namespace albumist::test {

// "ready": every work's photos counted in (n/n), 已上传 shown and 结算 can be pressed;
// "waiting": 待上传照片 shown and 结算 closed; "neither" otherwise, "no checkout" before the
// list is up.
std::string CartPageState(QWebEngineView& view);

// The time the page's document began: the same value later means the page was not reloaded.
std::string CartPageDocument(QWebEngineView& view);

}  // namespace albumist::test
