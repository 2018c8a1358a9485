/*
 * Gives drawable components the parts they share: a rect transform that is added when missing, a
 * lookup of the canvas above, the colour multiplied by the state tint, and the four-corner quad
 * built for meshes.
 */
#include "platform/ui/Graphic.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform
{
RectTransform& Graphic::rectTransform() const
{
    if (RectTransform* rt = GetComponent<RectTransform>()) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const
{
    return GetComponentInParent<Canvas>();
}

Color Graphic::DrawColor() const
{
    return color * m_tint;
}

void Graphic::PopulateMesh(std::vector<UIQuad>& out, float pixelsPerUnit)
{
    PopulateMesh(out, rectTransform().rect(), pixelsPerUnit);
}

void Graphic::Awake()
{
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

// Corners run bottom left, top left, top right, bottom right (+Y up), and position and uv are
// paired corner by corner.
UIQuad MakeQuad(const Rect& p, const Rect& uv, const Color& c, const std::shared_ptr<Texture>& tex)
{
    // Built in place: a crowd's bars make thousands of these a frame.
    return {{{{{p.x, p.y}, {uv.x, uv.y}, c},
              {{p.x, p.YMax()}, {uv.x, uv.YMax()}, c},
              {{p.XMax(), p.YMax()}, {uv.XMax(), uv.YMax()}, c},
              {{p.XMax(), p.y}, {uv.XMax(), uv.y}, c}}},
            tex};
}
} // namespace platform
