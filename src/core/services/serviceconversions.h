#pragma once
// Conversions between the template and printing services' messages and the local work, font
// and printing-order classes. Every property is copied by name.
#include "model/printingorder.h"
#include "model/workmodel.h"
#include "services/printservicetypes.h"
#include "services/tmpservicetypes.h"

// Service book into the (new) local book: its scalars, then each page with its photos, stamps
// and texts, each list in the service's order.
void BookFromService(const albumist::tmpsvc::Book& serviceBook, TBook& book);
// Local book into a new service book; every text and every list is assigned, so each is
// written in the request.
void BookToService(const TBook& book, albumist::tmpsvc::Book& serviceBook);
void FontsFromService(const albumist::soap::WireList<albumist::tmpsvc::p_supFonts>& serviceFonts,
                      TFontsClass& fonts);
// One service element per local element, in order; text properties assigned.
void PrintingOrderToService(const TPrintingOrder& order, albumist::printsvc::PrintingOrder& serviceOrder);
