/*
 * Thin wrappers over the generic property copies of wireconvert: CopyToModel goes from a service
 * message to a local object, CopyFromModel the other way.
 */
#include "services/serviceconversions.h"

#include "services/wireconvert.h"

using albumist::wireconvert::CopyFromModel;
using albumist::wireconvert::CopyToModel;

void BookFromService(const albumist::tmpsvc::Book& serviceBook, TBook& book) { CopyToModel(serviceBook, book); }

void BookToService(const TBook& book, albumist::tmpsvc::Book& serviceBook) { CopyFromModel(book, serviceBook); }

void FontsFromService(const albumist::soap::WireList<albumist::tmpsvc::p_supFonts>& serviceFonts,
                      TFontsClass& fonts) {
  // The local list is emptied first, so afterwards it holds exactly the service's fonts, one new
  // entry per element, in order.
  fonts.fonts.Clear();
  for (const auto& serviceFont : serviceFonts) CopyToModel(serviceFont, fonts.fonts.Add());
}

void PrintingOrderToService(const TPrintingOrder& order, albumist::printsvc::PrintingOrder& serviceOrder) {
  CopyFromModel(order, serviceOrder);
}
