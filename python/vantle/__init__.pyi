from typing import Any, Literal, Sequence, Union

import numpy

# A number in the option's bare unit, a string as the command line takes it, or a pair.
Length = Union[int, float, str]
Pair = Union[Length, tuple[Length, Length]]
Model = Literal["poisson", "murphy", "seeds", "moore", "negative-binomial"]
# A flat's length, or "LENGTH@ANGLE" with 0 (top), 90 (right), 180 (bottom) or 270 (left): "57.5mm@90".
Flat = Length
# Or a pair X,Y of them; count also searches: "best", "robust".
Align = Literal["corner", "die", "street"]
# The notch's side: 0 top, 90 right, 180 bottom, 270 left (True: 180).
Angle = Literal[0, 90, 180, 270]

def count(*, settings: str | bool | None = ..., wafer: Length | None = ..., item: int | None = ...,
          edge: Length | None = ..., yield_: Length | None = ..., chip: Pair | None = ...,
          offset: Pair | None = ..., align: Align | str | None = ..., step: Pair | None = ...,
          jobs: int | None = ..., scribe: Pair | None = ..., flat: Flat | None = ..., secondary_flat: str | None = ...,
          notch_keepout: Length | None = ...,
          notch: Angle | bool | None = ..., notch_zone: Length | None = ..., defect_density: Length | None = ...,
          yield_model: Model | None = ..., cluster: Length | None = ..., wafer_cost: Length | None = ...,
          field: Pair | None = ..., field_offset: Pair | None = ..., max_field: Pair | None = ..., full_shots_only: bool = ...,
          **options: Any) -> dict[str, Any]: ...

def optimize(*, settings: str | bool | None = ..., wafer: Length | None = ..., item: int | None = ...,
             edge: Length | None = ..., yield_: Length | None = ..., chip: Pair | None = ...,
             step: Pair | None = ..., jobs: int | None = ..., align: Align | None = ...,
             scribe: Pair | None = ..., flat: Flat | None = ..., secondary_flat: str | None = ..., notch_keepout: Length | None = ...,
          notch: Angle | bool | None = ..., notch_zone: Length | None = ...,
             defect_density: Length | None = ..., yield_model: Model | None = ..., cluster: Length | None = ...,
             wafer_cost: Length | None = ..., field: Pair | None = ..., max_field: Pair | None = ...,
             full_shots_only: bool = ..., **options: Any) -> dict[str, Any]: ...

def sweep(*, settings: str | bool | None = ..., wafer: Length | None = ..., item: int | None = ...,
          edge: Length | None = ..., yield_: Length | None = ..., area: int | None = ...,
          ratio: str | None = ..., chips: str | Sequence[Pair] | None = ..., step: Pair | None = ...,
          jobs: int | None = ..., align: Align | None = ..., scribe: Pair | None = ...,
          flat: Flat | None = ..., secondary_flat: str | None = ..., notch_keepout: Length | None = ...,
          notch: Angle | bool | None = ..., notch_zone: Length | None = ..., defect_density: Length | None = ...,
          yield_model: Model | None = ..., cluster: Length | None = ..., wafer_cost: Length | None = ...,
          **options: Any) -> list[dict[str, Any]]: ...

def dies(as_dicts: bool = ..., *, settings: str | bool | None = ..., wafer: Length | None = ...,
         item: int | None = ..., edge: Length | None = ..., yield_: Length | None = ...,
         chip: Pair | None = ..., offset: Pair | None = ..., align: Align | None = ...,
         scribe: Pair | None = ..., flat: Flat | None = ..., secondary_flat: str | None = ..., notch_keepout: Length | None = ...,
          notch: Angle | bool | None = ..., notch_zone: Length | None = ...,
         field: Pair | None = ..., field_offset: Pair | None = ..., max_field: Pair | None = ...,
         **options: Any) -> numpy.ndarray | list[dict[str, Any]]: ...

class Picture:
    def png(self) -> bytes: ...
    def svg(self) -> bytes: ...
    def _repr_png_(self) -> bytes: ...

def map(*, settings: str | bool | None = ..., wafer: Length | None = ..., item: int | None = ...,
        edge: Length | None = ..., yield_: Length | None = ..., chip: Pair | None = ...,
        offset: Pair | None = ..., size: int | None = ..., caption: bool = ..., window_picture: bool = ...,
        align: Align | None = ..., scribe: Pair | None = ..., flat: Flat | None = ..., secondary_flat: str | None = ...,
        notch_keepout: Length | None = ...,
          notch: Angle | bool | None = ..., notch_zone: Length | None = ..., defect_density: Length | None = ..., yield_model: Model | None = ...,
        cluster: Length | None = ..., wafer_cost: Length | None = ...,
        field: Pair | None = ..., field_offset: Pair | None = ..., max_field: Pair | None = ..., **options: Any) -> Picture: ...
