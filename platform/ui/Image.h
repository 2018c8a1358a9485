#pragma once
// A rectangle of flat colour or of a sprite; simple, nine-sliced or partly filled.
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace platform
{
class Image : public Graphic
{
public:
    enum class Type
    {
        Simple,
        /// Nine-slice: the sprite's borders keep their size, the middle stretches.
        Sliced,
        Filled
    };
    enum class FillMethod
    {
        Horizontal,
        Vertical,
        /// A clock-hand sweep around the centre.
        Radial360
    };
    /// Where the fill starts. Horizontal: Left, Right; Vertical: Bottom, Top.
    /// Radial360: Bottom, Right, Top, Left (the direction of the sweep's starting hand).
    enum Origin
    {
        OriginLeft = 0,
        OriginRight = 1,
        OriginBottom = 0,
        OriginTop = 1,
        Origin360Bottom = 0,
        Origin360Right = 1,
        Origin360Top = 2,
        Origin360Left = 3
    };

    /// Empty: flat colour.
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Fraction shown. [Limit: 0-1]
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keeps the sprite's aspect ratio inside the rect (Simple and Filled).
    bool preserveAspect = false;

    using Graphic::PopulateMesh;
    void PopulateMesh(std::vector<UIQuad>& out, const Rect& rect, float pixelsPerUnit) override;

private:
    Rect DrawRect(Rect r) const;
    void AddSliced(std::vector<UIQuad>& out, const Rect& r, const Color& c) const;
    void AddFilled(std::vector<UIQuad>& out, const Rect& r, const Rect& uv, const Color& c) const;
};
} // namespace platform
