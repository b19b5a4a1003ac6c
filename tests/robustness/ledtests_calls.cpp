#include "goodcall.h"

namespace {

const char* kResults = "39 | 01 00 00 00 00 00 23 00"
                       " 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09"
                       " 00 0A 00 0B 00 0C 00 0D 00 0E 00 0F 00 10 00 11 FF FE"
                       " 0F A0 13 88 13 89 FF FF 00 00";

const AddGoodCalls<LedTests, ILedTests>
    ledTests("LedTests", {},
             {
                 {"LedTest",
                  [](ILedTests& it, Outs& out) -> HRESULT {
                      ILedTestValues** values = out.Object<ILedTestValues>();
                      TRY(it.CreateLedTestValues(values));
                      TRY((*values)->put_LedCurrentType(1));
                      TRY((*values)->put_LedCurrent(8, 200));
                      TRY(it.LedTest(1, *values));
                      return Query<ILedTestResultValues>(*values)->get_SupplyVoltage(out.Long());
                  },
                  {{"3A 39 | 01 01 00 00 00 01 22 0C 00 00 00 00 00 00 00 00 C8 00", kResults}}},
             });

} // namespace
