// The COM basics: GUID texts, BSTR and VARIANT memory, dispatch by names, pictures.
#include <gtest/gtest.h>

#include "platform/com/Dispatch.h"
#include "platform/com/DispatchObject.h"
#include "platform/com/Picture.h"
#include "platform/win32/LastError.h"

namespace {

TEST(ComTest, GuidTextsRoundTripAndMalformedOnesAreRefused) {
    GUID guid;
    ASSERT_TRUE(com::guidFromString(L"{4f7c2d90-b1e6-4a38-8d52-e09a6c3b7f21}", guid));
    EXPECT_EQ(0x4F7C2D90u, guid.Data1);
    EXPECT_EQ(0x21, guid.Data4[7]);
    EXPECT_EQ(L"{4F7C2D90-B1E6-4A38-8D52-E09A6C3B7F21}", com::guidToString(guid));
    GUID bare;
    ASSERT_TRUE(com::guidFromString(L"4F7C2D90-B1E6-4A38-8D52-E09A6C3B7F21", bare));
    EXPECT_EQ(guid, bare);
    // One digit short, a G among the digits, a dash moved to the end with the length still 38, and
    // round brackets.
    for (const wchar_t* bad : {L"", L"{4F7C2D90-B1E6-4A38-8D52-E09A6C3B7F2}", L"{4F7C2D90-B1E6-4A38-8D52-E09A6C3B7F2G}",
                               L"{4F7C2D90B1E6-4A38-8D52-E09A6C3B7F21-}", L"(4F7C2D90-B1E6-4A38-8D52-E09A6C3B7F21)"}) {
        EXPECT_FALSE(com::guidFromString(bad, guid)) << bad;
        // guid still held the id parsed above before the first pass, so this shows that a failure
        // clears it.
        EXPECT_EQ(GUID(), guid);
    }
}

TEST(ComTest, BstrsKeepTheirLengthAndVariantsOwnWhatTheyHold) {
    // Counting up to the first null would give 1; the length given here must survive, also through
    // VariantCopy below.
    BSTR text = SysAllocStringLen(L"a\0b", 3);
    EXPECT_EQ(3u, SysStringLen(text));
    EXPECT_EQ(0u, SysStringLen(nullptr));
    EXPECT_EQ(nullptr, SysAllocString(nullptr));
    VARIANT source;
    source.vt = VT_BSTR;
    source.bstrVal = text;
    VARIANT copy;
    ASSERT_EQ(S_OK, VariantCopy(&copy, &source));
    // The copy has its own string, which is why both variants are cleared below; with a shared
    // pointer the second clear would free it again.
    EXPECT_NE(source.bstrVal, copy.bstrVal);
    EXPECT_EQ(3u, SysStringLen(copy.bstrVal));
    VariantClear(&source);
    VariantClear(&copy);
    EXPECT_EQ(VT_EMPTY, copy.vt);
    SysFreeString(nullptr);
}

// Records the arguments of "Join" in their natural order.
class Joiner : public com::DispatchObject<> {
public:
    Joiner() {
        table_.add(7, L"Join", [](WORD flags, DISPPARAMS* params, VARIANT* result) {
            // Answers method calls alone, so the property read in the test below is refused.
            if (flags != DISPATCH_METHOD) return DISP_E_MEMBERNOTFOUND;
            std::wstring joined;
            // COM passes arguments last first in rgvarg, so argumentAt has to turn the index round
            // for the caller's first argument to come first.
            for (UINT i = 0; i < params->cArgs; ++i) joined += com::argumentAt(params, i)->bstrVal;
            *result = com::variantOfText(joined);
            return S_OK;
        });
    }
};

TEST(ComTest, MembersAreFoundByNameInAnyCaseAndGetTheirArgumentsInOrder) {
    com::ComPtr<IDispatch> joiner;
    joiner.attach(new Joiner);
    VARIANT result;
    ASSERT_EQ(S_OK, com::invokeByName(joiner.get(), L"jOIN", DISPATCH_METHOD,
                                      {com::variantOfText(L"a"), com::variantOfText(L"b"), com::variantOfText(L"c")},
                                      &result));
    EXPECT_EQ(std::wstring(L"abc"), result.bstrVal);
    // Frees the text before result is used again.
    VariantClear(&result);
    // Two different failures: Split is not found as a name, while 99 skips the name lookup and is
    // refused by Invoke.
    EXPECT_EQ(DISP_E_UNKNOWNNAME, com::invokeByName(joiner.get(), L"Split", DISPATCH_METHOD, {}, &result));
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND,
              joiner->Invoke(99, com::IID_IUnknown, 0, DISPATCH_METHOD, nullptr, &result, nullptr, nullptr));
    std::wstring text;
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, com::getTextProperty(joiner.get(), L"Join", text));
    IUnknown* unknown = nullptr;
    EXPECT_EQ(E_NOINTERFACE, joiner->QueryInterface(com::IID_IClassFactory, reinterpret_cast<void**>(&unknown)));
}

TEST(ComTest, AnIconWithoutResourceSetsTheLastErrorAndAPictureOwnsItsBitmap) {
    com::ResourceSet none({});
    // Cleared first so that the error checked below must come from loadIcon and not from an
    // earlier call.
    SetLastError(0);
    EXPECT_EQ(nullptr, com::loadIcon(none, 202, 32, 32));
    EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError());
    // The resource exists this time but its three bytes are no PNG, so the error differs from the
    // one for a missing id.
    const unsigned char notPng[] = {1, 2, 3};
    com::ResourceSet broken({{L"ICON", 202, notPng, sizeof notPng}});
    EXPECT_EQ(nullptr, com::loadIcon(broken, 202, 32, 32));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_DATA), GetLastError());

    PICTDESC desc;
    // Handed over to the picture by the TRUE below, so the test does not delete it.
    desc.hbitmap = new com::Bitmap;
    desc.hbitmap->width = 32;
    IPictureDisp* picture = nullptr;
    ASSERT_EQ(S_OK, OleCreatePictureIndirect(&desc, com::IID_IPictureDisp, TRUE, reinterpret_cast<void**>(&picture)));
    VARIANT width;
    ASSERT_EQ(S_OK, com::getProperty(picture, L"Width", width));
    // OLE gives picture sizes in hundredths of a millimetre, 2540 to the inch. At 96 pixels to the
    // inch, 32 pixels give 81280 / 96 = 846, with the fraction dropped.
    EXPECT_EQ(32 * 2540 / 96, width.llVal);
    picture->Release();  // frees the bitmap (the sanitizer would see a leak)
    // The type defaults to a bitmap, so it is the null bitmap that is refused.
    PICTDESC empty;
    EXPECT_EQ(E_INVALIDARG, OleCreatePictureIndirect(&empty, com::IID_IPictureDisp, TRUE, reinterpret_cast<void**>(&picture)));
}

}  // namespace
