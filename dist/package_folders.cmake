# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on its staging folder before it packs it: the installation made
# the folders with the builder's umask (install() cannot widen it), a package's
# folders must be rwxr-xr-x.
file(CHMOD_RECURSE ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
