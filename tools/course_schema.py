"""The course layout as the course builder defines it (hoshi-coursebuilder --print-schema).

The checkers take the builder with --schema-from BUILDER, so that lesson counts, word groups,
text parts, sound-code prefixes and kana groups have one definition, in the C++ schema.
"""
import json
import subprocess
import sys


def split_args(argv, usage):
    """(schema, positional arguments) from argv; exits with a message when the schema is missing."""
    args, builder = [], None
    rest = iter(argv[1:])
    for a in rest:
        if a == '--schema-from':
            builder = next(rest, None)
        elif a.startswith('--schema-from='):
            builder = a.split('=', 1)[1]
        else:
            args.append(a)
    if not builder:
        print('usage: ' + usage, file=sys.stderr)
        sys.exit(2)
    return load(builder), args


def load(builder):
    try:
        out = subprocess.run([builder, '--print-schema'], check=True, capture_output=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        print('cannot read the course schema from %s: %s' % (builder, e), file=sys.stderr)
        sys.exit(2)
    return json.loads(out)
