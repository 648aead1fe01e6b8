#pragma once
// Skins shared by the kit's tests.
#include <ostream>

#include "platform/duilib/UIDefine.h"
#include "platform/win32/Unicode.h"

namespace DuiLib {
// Readable failures for the kit's strings.
inline void PrintTo(const CDuiString& s, std::ostream* os) { *os << '"' << win32::toUtf8(s.str()) << '"'; }
}  // namespace DuiLib

namespace duilib_test {

// Nested layouts: a header row, a tab of two pages and a footer row with spacing.
inline const wchar_t* nestedSkin() {
    return LR"(<?xml version="1.0" encoding="utf-8"?>
<Window size="400,300" caption="0,0,0,30">
  <Font name="Arial" size="14"/>
  <Font name="Arial" size="20"/>
  <Default name="Button" value="height=&quot;30&quot;"/>
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <HorizontalLayout name="header" height="30">
      <Label name="title" text="Title" width="100"/>
      <Control/>
      <Button name="btn_close" width="30"/>
    </HorizontalLayout>
    <TabLayout name="pages" selectedid="1">
      <VerticalLayout name="page0"><Label name="p0label" text="zero"/></VerticalLayout>
      <VerticalLayout name="page1" inset="10,10,10,10">
        <Edit name="edit" height="24"/>
        <Option name="opt_a" group="g" selected="true" height="20"/>
        <Option name="opt_b" group="g" height="20"/>
        <CheckBox name="check" height="20"/>
        <RichEdit name="rich" height="40"/>
      </VerticalLayout>
    </TabLayout>
    <HorizontalLayout name="footer" height="40" childpadding="10" inset="0,5,0,5">
      <Control/>
      <Button name="btn_ok" text="OK" width="80"/>
      <Button name="btn_cancel" text="Cancel" width="80"/>
    </HorizontalLayout>
    <Control name="floating" float="true" pos="300,100,350,150"/>
  </VerticalLayout>
</Window>)";
}

// A small box with two buttons, for modal loops.
inline const wchar_t* boxSkin() {
    return LR"(<Window size="200,100">
  <HorizontalLayout name="box">
    <Button name="btn_ok" text="OK"/>
    <Button name="btn_cancel" text="Cancel"/>
  </HorizontalLayout>
</Window>)";
}

}  // namespace duilib_test
