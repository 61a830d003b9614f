"""Measures what a drawing's model space draws for bgxdxf.py, before anything is drawn.

Only ezdxf is needed here, not matplotlib: a drawing refused for its extents is refused without loading
the drawing machinery.
"""
import unicodedata

from bgxdxf_cost import TooCostly
from bgxdxf_read import import_ezdxf

# ezdxf first, the way the reader imports it (without matplotlib), then its font module.
import_ezdxf()
from ezdxf.entities import Insert
from ezdxf.protocols import virtual_entities
from ezdxf.tools import fonts

# A full-width character of the IPA fonts is about 1.4 times as wide as a capital letter is high.
FULL_WIDTH = 1.4


def _expanded(entities, budget):
    """The entities with block references and other composite entities expanded, each paid for. A
    composite entity is one that has virtual entities (ezdxf's SupportsVirtualEntities, asked by its
    method: a check against the protocol class costs as much as measuring the entity)."""
    for entity in entities:
        budget.spend()
        if isinstance(entity, Insert):
            if entity.mcount > 1:
                yield from _expanded(entity.multi_insert(), budget)
            else:
                yield from entity.attribs
                yield from _expanded(virtual_entities(entity), budget)
        elif hasattr(entity, "__virtual_entities__"):
            yield from _expanded(virtual_entities(entity), budget)
        else:
            yield entity


class _MeasuringFont(fonts.MonospaceFont):
    """ezdxf's estimate of a text's width (every character as wide as the text is high), with
    full-width characters (kanji, kana) as wide as they are drawn."""

    def text_width(self, text):
        units = sum(FULL_WIDTH if unicodedata.east_asian_width(c) in "WF" else 1.0 for c in text)
        return units * self.measurements.cap_height * self._width_factor


def measure(layout, budget):
    """The bounding box of what the layout draws (ezdxf's fast measure, text sizes estimated). An entity
    that cannot be measured is left out, with what it holds."""
    import ezdxf
    from ezdxf import disassemble
    from ezdxf.math import BoundingBox

    ezdxf.options.use_matplotlib = False
    monospace = fonts.MonospaceFont
    fonts.MonospaceFont = _MeasuringFont
    box = BoundingBox()
    try:
        for entity in layout:
            try:
                for part in _expanded([entity], budget):
                    primitive = disassemble.make_primitive(part)
                    if not primitive.is_empty:
                        box.extend(primitive.bbox(fast=True))
            except (TooCostly, MemoryError):
                raise
            except Exception:  # proxy graphics, broken geometry
                pass
    finally:
        fonts.MonospaceFont = monospace
    return box
