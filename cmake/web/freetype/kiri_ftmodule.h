/* The FreeType modules the browser build compiles: what the game's TrueType faces
 * need (the TrueType driver and its tables, glyph names, the auto-hinter and the
 * grey-level rasteriser), in the order of FreeType's own list. */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
