/*
 * Gives CDocTestShape its runtime class record, with base CBasicObj and schema 2000.
 */
#include "document_test_support.h"

namespace lanmo::test {

LANMO_IMPLEMENT_CLASS(CDocTestShape, CBasicObj, 2000)

} // namespace lanmo::test
