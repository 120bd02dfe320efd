#pragma once
// Textures made from in-memory images. The back end uploads them (with their mipmap chain,
// when the images have one) and keeps the images readable.
#include <memory>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/resource.h"

namespace eng {

class Texture : public Resource {
 public:
  virtual int width() const = 0;
  virtual int height() const = 0;
};

class ImageTexture : public Texture {
 public:
  explicit ImageTexture(std::shared_ptr<Image> image) : image_(std::move(image)) {}
  static std::shared_ptr<ImageTexture> create(Image image) {
    return std::make_shared<ImageTexture>(std::make_shared<Image>(std::move(image)));
  }
  const std::shared_ptr<Image>& image() const { return image_; }
  void update(std::shared_ptr<Image> image) { image_ = std::move(image); changed(); }
  int width() const override { return image_ ? image_->width() : 0; }
  int height() const override { return image_ ? image_->height() : 0; }

 private:
  std::shared_ptr<Image> image_;
};

// Layers of equal size, sampled by layer index in shaders.
class Texture2DArray : public Texture {
 public:
  // False (and nothing changes) when the layers differ in size or there are none.
  bool create_from_images(std::vector<Image> layers);
  size_t layer_count() const { return layers_.size(); }
  const Image& layer(size_t i) const { return layers_.at(i); }
  int width() const override { return layers_.empty() ? 0 : layers_[0].width(); }
  int height() const override { return layers_.empty() ? 0 : layers_[0].height(); }

 private:
  std::vector<Image> layers_;
};

}  // namespace eng
