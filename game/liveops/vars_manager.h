#pragma once
// A plain holder of references to the controls of a panel, filled in the scene, through which
// code reaches them without knowing the panel's layout. The publisher overlay uses `btn1` of its
// forced-update panel (the update button).
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace td {

class VarsManager : public Behaviour {
public:
    Ref<Text> txt1, txt2, txt3, txt4, txt5;
    Ref<Image> img1, img2, img3;
    Ref<Button> btn1, btn2, btn3;
    std::string txt, str2, str3, str4;
    int nb = 0;
    Ref<GameObject> obj1, obj2, obj3, obj4, content;
    Ref<Scrollbar> scrollbar;
    Ref<Slider> slider;
    bool bool1 = false, bool2 = false;
    Ref<Animation> anim1, anim2;
    // Created empty with the component. The toolkit has no drop-down or input field; the lists
    // hold the objects that play those parts.
    std::vector<Ref<GameObject>> dropdowns;
    std::vector<Ref<GameObject>> inputFields;
    std::vector<Ref<Text>> texts;

    // Hides this holder's object and the publisher overlay's canvas (available to bindings).
    void Close_VeltroObject_Canvas();
};

}  // namespace td
