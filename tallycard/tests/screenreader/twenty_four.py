"""Ways to make 24 from four card values, worked out as the game works
expressions out, for the players of the screen-reader tests."""


def steps(a, b):
    """Each (value, text) that one operation on a and b gives, as the game
    works them out: nothing below zero, and only divisions that leave
    nothing over (the game's division drops the remainder)."""
    (x, s), (y, t) = a, b
    yield x + y, f"({s}+{t})"
    yield x * y, f"({s}*{t})"
    if x >= y:
        yield x - y, f"({s}-{t})"
    if y and x % y == 0:
        yield x // y, f"({s}/{t})"


def _expressions(terms):
    """Every expression of all the (value, text) terms that makes 24."""
    if len(terms) == 1:
        value, text = terms[0]
        if value == 24 and text.startswith("("):
            yield text[1:-1]
        return
    for i, a in enumerate(terms):
        for j, b in enumerate(terms):
            if i == j:
                continue
            rest = [term for k, term in enumerate(terms) if k not in (i, j)]
            for step in steps(a, b):
                yield from _expressions(rest + [step])


def make_24(values, prefer=None):
    """An expression of the values that makes 24, or None; where it can, one
    that prefer accepts."""
    found = None
    for expression in _expressions([(value, str(value)) for value in values]):
        if prefer is None or prefer(expression):
            return expression
        found = found or expression
    return found
