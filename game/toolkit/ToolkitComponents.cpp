/*
 * Gathers the registration of the toolkit's scene components in one function, so that a single
 * call makes them known to the component registry. Most entries are a class's own static
 * registerType, which supplies the name and fields for that class; two entries are functions that
 * register the developer test and layout test groups. Nothing is kept here between calls, and the
 * tween components have a separate function of the same shape.
 */
#include "game/toolkit/ToolkitComponents.h"

#include "game/toolkit/CurveMono.h"
#include "game/toolkit/DeveloperTestComponents.h"
#include "game/toolkit/UGUICtrl_FreeScrollChild.h"
#include "game/toolkit/UGUICtrl_FreeScrollHost.h"
#include "game/toolkit/EventTriggerListener.h"
#include "game/toolkit/ImageTextCenter.h"
#include "game/toolkit/LayoutTestComponents.h"
#include "game/toolkit/LinkImageText.h"
#include "game/toolkit/OnButtonPressed.h"
#include "game/toolkit/SpriteAsset.h"
#include "game/toolkit/StrenchImage.h"
#include "game/toolkit/TextPlacement.h"
#include "game/toolkit/UGUICtrl_JointedArm.h"
#include "game/toolkit/UGUINONE_SuperBonus.h"
#include "game/toolkit/UGCenterOnChild.h"
#include "game/toolkit/UGUICtrl_AllScroll.h"
#include "game/toolkit/UGUICtrl_AllScrollContainer.h"
#include "game/toolkit/UGUICtrl_FloatPageTitle.h"
#include "game/toolkit/UGUICtrl_ScrollLoop.h"
#include "game/toolkit/UGUICtrl_ScrollOnCenter.h"
#include "game/toolkit/UGUICtrl_ScrollRect.h"
#include "game/toolkit/UGUICtrl_ScrollRectLoop.h"
#include "game/toolkit/UIHyperlinkText.h"
#include "game/toolkit/ValueChangeEvent.h"

// Nothing registers itself on load through this list: a class is added when its line runs, so a
// new component needs a line here or in one of the group functions. UGUICtrl_AllScroll may come
// before UGUICtrl_AllScrollContainer, because a page looks up its strip in Start and not while
// registering.
void RegisterToolkitComponents() {
    EventTriggerListener::registerType();
    OnButtonPressed::registerType();
    ValueChangeEvent::registerType();
    CurveMono::registerType();
    UGUICtrl_SuperBonus::registerType();
    RegisterDeveloperTestComponents();
    RegisterLayoutTestComponents();
    UGUICtrl_FreeScrollHost::registerType();
    UGUICtrl_FreeScrollChild::registerType();
    UGUICtrl_AllScroll::registerType();
    UGUICtrl_AllScrollContainer::registerType();
    UGUICtrl_ScrollLoop::registerType();
    UGUICtrl_ScrollRectLoop::registerType();
    UGUICtrl_ScrollOnCenter::registerType();
    UGUICtrl_ScrollRect::registerType();
    UGCenterOnChild::registerType();
    UGUICtrl_FloatPageTitle::registerType();
    UIHyperlinkText::registerType();
    LinkImageText::registerType();
    ImageTextCenter::registerType();
    ImageTextFollow::registerType();
    ExtTextFixedPos::registerType();
    UGUI_FixedText::registerType();
    UGUICtrl_LinkText::registerType();
    UGUICtrl_OnValueChange::registerType();
    UGUICtrl_JointedArm::registerType();
    StrenchImageMono::registerType();
    StrenchImagePoint::registerType();
    StrenchImage::registerType();
    UGUISpriteAssetEditor::registerType();
    SpriteGraphic::registerType();
}
